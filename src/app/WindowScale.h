#pragma once

class QQuickWindow;

// Draws a window's whole scene at a scale of its own, on top of Qt's: the
// root item is scaled about its top-left corner and kept at the window's size
// divided by the scale, so the scene is laid out in the interface's units and
// fills the window. Every item (popups on the window's overlay too) and every
// input go through the root item's transform, so both Qt Quick renderers draw
// it alike. A scale of 1 leaves the window as it is.
namespace WindowScale {
void apply(QQuickWindow* window, double scale);
}
