#pragma once

class QQmlEngine;

namespace QuickTestDefaults {

// For a Qt Quick test that loads views alone with fakes of their models:
// the program's registered types (their enums, ParameterControl), the
// program's stateless context objects (_orvColors, _tapers,
// _parameterFormatter, _colorScheme, _icons, _tolvanUtils) and
// _screenshotDir. The test publishes fakes of everything else it needs.
void publish(QQmlEngine* engine, const char* screenshotDir);

// Offline mixers of models 11 and 12 built by the program's factory, with
// their real channels and parameters, as _testMixer11 and _testMixer12
// (made once per process): what a test hands a view's fake models; and
// _mixerNames (MixerNames), the mixer's own name parameters.
void publishOfflineMixers(QQmlEngine* engine);

} // namespace QuickTestDefaults
