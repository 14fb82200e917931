#pragma once

// Installs the firmware layer's update flows into every connection made from
// now on. Called once at start-up.
void installUpdateFlows();
