#pragma once

#include "TolvanEnums.h"

#include <QByteArray>
#include <QString>

class Show;

// "Show.meta": the tiny XML text naming the mixer model a show belongs to,
// read before "Show.dat" because the model decides its layout. Earlier
// versions of the application wrote it as a keyed-archive property list,
// which is read as well. Stateless; writes go through QSaveFile.
class ShowMetaInfo
{
public:
    static bool writeToFile(TolvanEnums::CORVANE_model model, const QString& filePath);
    static bool writeDefaultShowMetaInfoToPath(const QString& filePath, TolvanEnums::CORVANE_model model);
    // Sets the show's model and data-format version; false (show unchanged)
    // for a missing or unreadable file or an unsupported model.
    static bool readFromFile(Show* show, const QString& filePath);

    // The file's text for a model.
    static QByteArray contentsForModel(TolvanEnums::CORVANE_model model);
    // Model and version from the file's bytes. True with fromArchive set when
    // the bytes are a keyed archive (any model taken); otherwise the plain
    // form is read (model 5 and version 0 when absent, models 9 and 10 taken
    // as 11 and 12) and the result tells whether the model is supported.
    static bool parse(const QByteArray& bytes, int* model, quint32* version, bool* fromArchive);

private:
    ShowMetaInfo() = delete;
};
