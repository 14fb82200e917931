#pragma once

#include "TolvanEnums.h"

#include <QString>
#include <QtGlobal>

// Helpers around DNS-SD instance names ("<model text>•<second part>") and the
// brand, model and version vocabulary. Stateless; called from both threads.

// The bullet that joins a device's model text and its second part.
inline QChar deviceNameSeparator() { return QChar(0x2022); }

// The kind of host this application reports to a device.
QString appHostDeviceName();

// Versions are packed as major << 16 | minor; the oldest files store a plain
// major number (below 0x10000).
quint32 majorVersionFromVersion(quint32 version);

// A version number from a version text (see the definition for the rules).
quint32 string2version(const QString &text);

QString stringForBrand(TolvanEnums::TOLVAN_brand brand);
QString stringForModel(TolvanEnums::TOLVAN_brand brand, quint16 model);

// The text before the first bullet; the whole text when there is none.
QString name2modelName(const QString &name);

// Exact, case-sensitive matches of a model text; 0 when not recognised.
TolvanEnums::CORVANE_model Corvane_name2model(const QString &modelText);
TolvanEnums::BRASK_model BRASK_name2model(const QString &modelText);

// The brand a whole instance name belongs to, judged by its model part.
TolvanEnums::TOLVAN_brand name2brand(const QString &name);

// The mixer's user name: the part between the first and the second bullet.
QString Corvane_name2username(const QString &name);

// A speaker's hardware number: the second part read as hexadecimal; 0 when
// missing, empty, not hexadecimal or wider than 32 bits.
quint32 BRASK_name2mac(const QString &name);
