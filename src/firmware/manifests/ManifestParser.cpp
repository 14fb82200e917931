/*
 * Reads firmware manifests from XML and keeps them in a dictionary by name, from which the getters
 * answer version queries. parseManifest() files the object first and then fills it in one pass
 * over the XML: a package sets the context, a scope gives its build, a component claims a slot by
 * id, and the files that follow are added to that slot. The dictionary is guarded by a lock, but
 * the state of a running parse lives in plain members, so two parses must not overlap.
 */
#include "ManifestParser.h"
#include "LogCategories.h"

#include "ManifestComponent.h"
#include "ManifestObject.h"
#include "MixerModelTable.h"
#include "OrvDeviceInfo.h"

#include <QFile>
#include <QMutexLocker>
#include <QXmlStreamReader>

namespace {

// Also returned for a component key beyond the manifest's count, not just for a name that is not
// filed.
const QString unknownModel = QStringLiteral("unknown model");

// A "build" text: hexadecimal with or without the 0x prefix; 0 when it does
// not parse.
quint32 hexNumber(const QString& text)
{
    // A view into text, so trimming and cutting copy nothing. "0x1A2" and " 1a2 " both give 418,
    // and "10" gives 16. A number too large for 32 bits fails to convert and gives 0 as well.
    QStringRef digits(&text);
    digits = digits.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const quint32 value = digits.toUInt(&ok, 16);
    return ok ? value : 0u;
}

using CORVANE_model = TolvanEnums::CORVANE_model;

} // namespace

ManifestParser* ManifestParser::singleton()
{
    // Never deleted, so the manifests stay reachable until the process ends.
    static ManifestParser* instance = new ManifestParser();
    return instance;
}

// The text comes out as "1.6", since each arg() fills the lowest-numbered marker left.
ManifestParser::ManifestParser()
    : carilloVersion(QStringLiteral("%1.%2").arg(1).arg(6))
{
}

// An empty result means that the model has no firmware folder, and parseManifest() stops on it.
QString ManifestParser::firmwareFolderForModel(int model)
{
    const char* folder = mixerModel(model).firmwareFolder;
    return folder ? QString::fromLatin1(folder) : QString();
}

// Files a ready-made manifest without parsing. The first one under a name stays: a later one is
// neither filed nor deleted, so it remains with the caller.
void ManifestParser::fileManifest(QString name, ManifestObject* manifest)
{
    QMutexLocker locker(&lock);
    if (manifest && !manifests.value(name))
        manifests.insert(name, manifest);
}

// Takes over the manifest and may delete it, either because the name is already filed or because
// the file does not open. After the call, reach it through getManifest() and not through the old
// pointer.
void ManifestParser::parseManifest(QString name, TolvanEnums::CORVANE_model model, ManifestObject* manifest)
{
    {
        // Test and insertion share one lock, so two calls with the same name cannot both file an
        // object. The lock is released before the file is read, which keeps other lookups from
        // waiting for the parse.
        QMutexLocker locker(&lock);
        if (manifests.value(name)) {
            qCDebug(lcFirmware, "Manifest %s already parsed - skipping...", qPrintable(name));
            // The object was handed over and is not used: released here.
            if (manifest != manifests.value(name))
                delete manifest;
            return;
        }
        qCDebug(lcFirmware, "Adding %s to dictionary of manifests...", qPrintable(name));
        if (manifest)
            manifests.insert(name, manifest);
    }
    if (!manifest)
        return;

    const QString folder = firmwareFolderForModel(model);
    if (folder.isEmpty()) {
        qCDebug(lcFirmware, "ERROR:  Unrecognized manifest model!");
        return;
    }
    const QString path = folder + QStringLiteral("/manifest.xml");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        {
            // Taken out of the dictionary before it is deleted, so that later lookups get null
            // instead of a dangling pointer and the name can be parsed again.
            QMutexLocker locker(&lock);
            manifests.remove(name);
        }
        delete manifest;
        qCDebug(lcFirmware, "ERROR:  Failed to open file:  %s!", qPrintable(path));
        return;
    }

    qCDebug(lcFirmware, "Began parsing XML file %s...", qPrintable(path));
    readManifest(&file, model, manifest);
    file.close();
}

// Needs an open device and a non-null manifest, which startElement() writes to without a test. On
// an XML error it returns false, and the values read up to that point stay in the manifest.
bool ManifestParser::readManifest(QIODevice* device, TolvanEnums::CORVANE_model model, ManifestObject* manifest)
{
    miniPackage = false;
    mainPackage = false;
    parseModel = model;
    parsing = manifest;
    current = nullptr;
    QXmlStreamReader xml(device);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The end of a model element closes the current component, so a file element after it is
        // not added to the last component.
        if (token == QXmlStreamReader::StartElement)
            startElement(xml);
        else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("model"))
            current = nullptr;
    }
    qCDebug(lcFirmware, "Finished parsing XML!");
    const bool ok = !xml.hasError();
    if (!ok)
        qCDebug(lcFirmware, "XML Parse ERROR!");
    // Both pointers refer to an object this parser may later give up, so they are not kept beyond
    // the parse.
    parsing = nullptr;
    current = nullptr;
    return ok;
}

// Works by document order: a package must come before its scopes and components, and a component
// before its files. With only a main package read, a mixer scope with build "1A2" sets
// mainScopeBuild to 418 and keeps "1A2" as mainVersionText.
void ManifestParser::startElement(QXmlStreamReader& xml)
{
    const QStringRef element = xml.name();
    const QXmlStreamAttributes attributes = xml.attributes();
    if (element == QLatin1String("product")) {
        // The XML version comes from the device table for the model being parsed, not from an
        // attribute of the manifest.
        parsing->xmlVersionText = QString::number(OrvDeviceInfo::singleton()->majorXmlVersionForModel(parseModel));
    } else if (element == QLatin1String("package")) {
        const QStringRef name = attributes.value(QLatin1String("name"));
        const quint32 build = hexNumber(attributes.value(QLatin1String("build")).toString());
        if (name == QLatin1String("mini")) {
            miniPackage = true;
            parsing->miniPackageBuild = build;
        } else if (name == QLatin1String("main")) {
            mainPackage = true;
            parsing->mainPackageBuild = build;
        }
    } else if (element == QLatin1String("scope")) {
        const QStringRef name = attributes.value(QLatin1String("name"));
        // Other scopes are skipped, so they cannot overwrite the scope build that a device's
        // version is compared with.
        if (name != QLatin1String("mixer") && name != QLatin1String("surface"))
            return;
        const QString text = attributes.value(QLatin1String("build")).toString();
        if (miniPackage) {
            parsing->miniScopeBuild = hexNumber(text);
        } else if (mainPackage) {
            parsing->mainScopeBuild = hexNumber(text);
            parsing->mainVersionText = text;
        }
    } else if (element == QLatin1String("component")) {
        const QString name = attributes.value(QLatin1String("name")).toString();
        const QString version =
            attributes.hasAttribute(QLatin1String("version")) ? attributes.value(QLatin1String("version")).toString()
                                                              : QString();
        const QString build = attributes.value(QLatin1String("build")).toString();
        // A component met in the mini package is logged and gets no slot.
        if (miniPackage)
            qCDebug(lcFirmware, "\t\tWARNING:  Unrecognized component name:  %s!", qPrintable(name));
        else if (mainPackage)
            component(name, version, build);
    } else if (element == QLatin1String("file")) {
        // Without a current component, for example after an ignored one, the file name is dropped.
        if (mainPackage && current)
            current->files.append(attributes.value(QLatin1String("name")).toString());
    }
}

namespace {

// Where a manifest's component goes: its slot is the id the component has in
// a family's list, either the manifest's own family (ownFamily) or a fixed
// one whose numbering the component keeps in every manifest. An optional
// component also records its version, and shows its build in decimal.
struct ComponentRule
{
    const char* name;
    int (OrvDeviceInfo::*id)(CORVANE_model) const;
    CORVANE_model family;
    bool optional;
};

// A marker rather than a real family: a rule carrying it is resolved with the model being parsed.
// No rule can therefore name the generic model as its fixed family.
const CORVANE_model ownFamily = TolvanEnums::CORVANE_MODEL_GENERIC;

// Names match exactly and with case, so "Dante" does not catch "Dante App". Several rules may use
// the same id function with different families, as "Cypress", "Interface" and "WIFI" do; should
// two of them give one id, claimSlot() keeps the component that came first.
const ComponentRule componentRules[] = {
    { "Blackfin", &OrvDeviceInfo::firmwareAppComponentId, ownFamily, false },
    { "Blackfin1", &OrvDeviceInfo::firmwareAppComponentId, TolvanEnums::CORVANE_MODEL_JESSOP, false },
    { "Blackfin2", &OrvDeviceInfo::firmwareVantorComponentId, TolvanEnums::CORVANE_MODEL_JESSOP, false },
    { "Brooklyn2OS", &OrvDeviceInfo::firmwareDanteOSComponentId, TolvanEnums::CORVANE_MODEL_CALDER, true },
    { "Cypress", &OrvDeviceInfo::firmwareInterfaceComponentId, TolvanEnums::CORVANE_MODEL_ARDWICK, false },
    { "Dante", &OrvDeviceInfo::firmwareDanteBuildComponentId, TolvanEnums::CORVANE_MODEL_CALDER, true },
    { "Dante App", &OrvDeviceInfo::firmwareDanteAppComponentId, TolvanEnums::CORVANE_MODEL_JESSOP, true },
    { "Dante Cap", &OrvDeviceInfo::firmwareDanteCapComponentId, TolvanEnums::CORVANE_MODEL_JESSOP, true },
    { "FPGA", &OrvDeviceInfo::firmwareFPGAComponentId, TolvanEnums::CORVANE_MODEL_CALDER, false },
    { "Graphics", &OrvDeviceInfo::firmwareGraphicsComponentId, TolvanEnums::CORVANE_MODEL_JESSOP, false },
    { "Interface", &OrvDeviceInfo::firmwareInterfaceComponentId, TolvanEnums::CORVANE_MODEL_JESSOP, false },
    { "OS", &OrvDeviceInfo::firmwareOSComponentId, ownFamily, false },
    { "png2bmp", &OrvDeviceInfo::firmwareImageComponentId, TolvanEnums::CORVANE_MODEL_JESSOP, false },
    { "Sharc", &OrvDeviceInfo::firmwareDSPComponentId, ownFamily, false },
    { "Surface", &OrvDeviceInfo::firmwareSurfaceComponentId, TolvanEnums::CORVANE_MODEL_JESSOP, false },
    { "Transport", &OrvDeviceInfo::firmwareRecordComponentId, TolvanEnums::CORVANE_MODEL_CALDER, false },
    { "WIFI", &OrvDeviceInfo::firmwareInterfaceComponentId, ownFamily, false },
    { "XMOS", &OrvDeviceInfo::firmwareRecordComponentId, ownFamily, false },
};

} // namespace

void ManifestParser::component(const QString& name, const QString& version, const QString& build)
{
    // Clearing current keeps the files listed under this component from being added to the one
    // before it.
    if (name == QLatin1String("Calder")) {
        qCDebug(lcFirmware, "\t\tIgnoring unused component:  %s!", qPrintable(name));
        current = nullptr;
        return;
    }
    for (const ComponentRule& rule : componentRules) {
        if (name != QLatin1String(rule.name))
            continue;
        // "Sharc" asks for its id with the parsed model, whereas "FPGA" asks with the Calder
        // family in whatever manifest it appears. An id that does not fit this manifest is turned
        // away by slotFor().
        const int id = (OrvDeviceInfo::singleton()->*rule.id)(rule.family == ownFamily ? parseModel : rule.family);
        if (rule.optional)
            processOptionalComponent(id, name, version, build);
        else
            processComponent(id, name, build);
        return;
    }
    qCDebug(lcFirmware, "\t\tWARNING:  Unrecognized component name:  %s!", qPrintable(name));
}

ManifestComponent* ManifestParser::slotFor(int id, const QString& name)
{
    // A component of another family (its id is -1 or beyond this manifest's
    // list) has no slot; recording it would write outside the list.
    ManifestComponent* slot = parsing ? parsing->component(id) : nullptr;
    // The id must lie within both the list and componentCount, the bound that componentFor()
    // applies when reading.
    if (!slot || id >= int(parsing->componentCount))
        qCDebug(lcFirmware, "\t\tWARNING:  Component %s has no place in this manifest!", qPrintable(name));
    return slot && id < int(parsing->componentCount) ? slot : nullptr;
}

// Returns the slot only on its first claim. On null the callers write nothing, so a duplicate
// leaves the name, build and texts of the first component as they were.
ManifestComponent* ManifestParser::claimSlot(int id, const QString& name, const QString& build)
{
    ManifestComponent* slot = slotFor(id, name);
    if (!slot)
        return nullptr;
    // A free slot has id -1, and slotFor() has already refused that id, so equality here means
    // that the slot is taken. The test has to come before the id is stored below.
    if (slot->id == id) {
        qCDebug(lcFirmware, "\t\tWARNING:  Found multiple components with name:  %s!", qPrintable(name));
        return nullptr;
    }
    // From here on, file elements are added to this component.
    current = slot;
    slot->id = id;
    slot->name = name;
    slot->build = hexNumber(build);
    return slot;
}

void ManifestParser::processComponent(int id, QString name, QString build)
{
    // Keeps the build text as the manifest spells it, prefix included.
    if (ManifestComponent* slot = claimSlot(id, name, build))
        slot->buildText = build;
}

void ManifestParser::processOptionalComponent(int id, QString name, QString version, QString build)
{
    if (ManifestComponent* slot = claimSlot(id, name, build)) {
        // The number is formatted again in decimal: build "0x1A2" is shown as "418", and a text
        // that does not parse as "0".
        slot->buildText = QString::asprintf("%d", int(slot->build));
        slot->version = version;
    }
}

// Null for a name that is not filed. The lock covers the lookup alone, not later use of the
// returned object.
ManifestObject* ManifestParser::getManifest(QString name) const
{
    QMutexLocker locker(&lock);
    return manifests.value(name, nullptr);
}

// Drops the entry without deleting the object, which whoever holds the pointer must still release.
// The name is then free to be parsed again.
void ManifestParser::removeManifest(QString name)
{
    QMutexLocker locker(&lock);
    manifests.remove(name);
}

QString ManifestParser::getCarilloVersion() const
{
    return carilloVersion;
}

// The model text is the name under which the manifest was filed.
QString ManifestParser::getModelMainVersion(QString model) const
{
    ManifestObject* manifest = getManifest(model);
    return manifest ? manifest->mainVersionText : unknownModel;
}

QString ManifestParser::getModelXmlVersion(QString model) const
{
    ManifestObject* manifest = getManifest(model);
    return manifest ? manifest->xmlVersionText : unknownModel;
}

// Returns the component and leaves text alone, or returns null with text set to the reply for the
// user. With a componentCount of 8, key 7 finds a slot and key 8 gives "unknown model".
ManifestComponent* ManifestParser::componentFor(const QString& model, uchar key, QString& text) const
{
    ManifestObject* manifest = getManifest(model);
    if (!manifest || key >= manifest->componentCount) {
        text = unknownModel;
        return nullptr;
    }
    ManifestComponent* component = manifest->component(key);
    if (!component)
        text = QStringLiteral("unknown component");
    return component;
}

QString ManifestParser::getModelComponentVersion(QString model, uchar componentKey) const
{
    QString text;
    // A slot that the manifest did not list is still found, and its build text is empty.
    ManifestComponent* component = componentFor(model, componentKey, text);
    return component ? component->buildText : text;
}

QString ManifestParser::getModelComponentOptionalVersion(QString model, uchar componentKey) const
{
    QString text;
    ManifestComponent* component = componentFor(model, componentKey, text);
    // Empty for components that are not optional, since processOptionalComponent() alone fills
    // version.
    return component ? component->version : text;
}
