// Value and name texts of every parameter of a model-12 mixer, once per pass:
//   1. the formatter's readout text (value with unit) of every numeric
//      parameter, and of every typed effect parameter with isFx set;
//   2. the readout's value texts of every parameter;
//   3. the readout's name lines of every parameter.
// Each is timed over several passes; the figure is the time per call of the
// fastest pass and of all passes together.
//
//   bench_format [--passes N]   (default 20)

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "ChannelServices.h"
#include "FxParameterModel.h"
#include "ModelLabels.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDeviceReadoutViewModel.h"
#include "Parameter.h"
#include "ParameterFormatter.h"
#include "TestHome.h"

namespace {

struct Figure
{
    double bestNsPerCall = 1e300;
    double meanNsPerCall = 0;
    long long calls = 0;
    long long characters = 0; // keeps the texts from being optimised away
};

Figure measure(const QList<Parameter *> &parameters, int passes, const std::function<int(Parameter *)> &call)
{
    Figure figure;
    double totalNs = 0;
    for (int pass = 0; pass < passes; ++pass) {
        QElapsedTimer timer;
        timer.start();
        for (Parameter *p : parameters)
            figure.characters += call(p);
        const double ns = double(timer.nsecsElapsed());
        totalNs += ns;
        figure.bestNsPerCall = std::min(figure.bestNsPerCall, ns / parameters.size());
    }
    figure.calls = (long long)parameters.size() * passes;
    figure.meanNsPerCall = totalNs / double(figure.calls);
    return figure;
}

void print(const char *what, int count, const Figure &f)
{
    std::printf("%-44s %6d parameters  best %8.0f ns/call  mean %8.0f ns/call  (%lld chars)\n", what, count,
                f.bestNsPerCall, f.meanNsPerCall, f.characters);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int passes = 20;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--passes"));
    if (at >= 0 && at + 1 < args.size())
        passes = std::max(1, args.at(at + 1).toInt());

    TestHome home;
    std::unique_ptr<OrvDevice> mixer(OrvDeviceFactory::singleton()->standardDeviceForModel(
        TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Bench")));
    ChannelServices::setCurrentDeviceProvider([&mixer] { return mixer.get(); });
    OrvDeviceParameterModel *model = mixer->parameterModel();

    QList<Parameter *> all;
    all << model->globalParameterList() << model->snapshotParameterList() << model->showParameterList()
        << model->infoParameterList() << ModelLabels::global(model) << model->showStringParameterList()
        << ModelLabels::snapshot(model);
    all.removeAll(nullptr);
    QList<Parameter *> fx;
    for (Parameter *p : mixer->fxParameterModel()->findChildren<Parameter *>()) {
        if (p->getIsFxParameter())
            fx << p;
    }

    ParameterFormatter formatter;
    OrvDeviceReadoutViewModel *readout = mixer->readoutViewModel();
    std::printf("model 12 mixer: %d parameters, %d typed effect parameters, %d passes\n", all.size(), fx.size(),
                passes);

    print("formatter readout (isFx false)", all.size(), measure(all, passes, [&](Parameter *p) {
              return formatter.readoutForCurrentParameterValue(p, p->getValue(), false).size();
          }));
    print("formatter readout of effect rows (isFx true)", fx.size(), measure(fx, passes, [&](Parameter *p) {
              return formatter.readoutForCurrentParameterValue(p, formatter.convertedValueForParameter(p, p->getValue(), 1),
                                                               true).size();
          }));
    print("readout value texts", all.size(), measure(all, passes, [&](Parameter *p) {
              return readout->parameterValueForParameter(p, false).join(QString()).size();
          }));
    print("readout name lines", all.size(), measure(all, passes, [&](Parameter *p) {
              return readout->parameterNameForParameter(p).join(QString()).size();
          }));

    ChannelServices::setCurrentDeviceProvider(nullptr);
    return 0;
}
