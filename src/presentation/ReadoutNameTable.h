#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// The rules that name the control the readout shows, one row per parameter
// kind and condition, first matching row of a kind wins. Written as compact
// text rows and expanded once on first use.
namespace ReadoutNameTable {

// What one rule reads of a parameter, its channel and the readout.
struct Context
{
    int kind = 0;
    int section = 0;
    int sectionInstance = 0;
    int qualifier = 0;
    int qualifierInstance = 0;
    int channelKind = 0;
    int channelInstance = 0;
    bool vintage = false;          // the channel's EQ model is the vintage one
    bool linked = false;           // the parameter's channel is linked
    bool eqGraphTouch = false;
    bool radioButtonPress = false;
    // The destination number of a send or assignment: "3", or "3-4" for a
    // linked pair; instance counted from 0.
    std::function<QString(int destinationKind, int instance)> destination;
};

enum Flag {
    Vintage = 1,
    Linked = 2,
    EqGraphTouch = 4,
    RadioButtonPress = 8,
    IpadOddInstance = 16,
    IpadEvenInstance = 32,
    GeqBand = 64               // qualifier instance 1 to 31
};

enum class PieceKind {
    Text,                      // translated text
    SectionInstance,           // i
    BandNumber,                // n
    BandWord,                  // w
    Destination,               // D(k)
    SectionPair,               // P
    GeqBandLabel,              // F(q)
    ViewGroupLetter
};

struct Piece
{
    PieceKind kind = PieceKind::Text;
    QByteArray text;           // source text (Text), UTF-8
    const char *comment = nullptr;
    int destinationKind = 0;   // Destination
    bool glued = false;        // joined to the piece before without a space
};

struct Row
{
    QVector<int> kinds;
    int flags = 0;             // all must hold
    QVector<int> sections;     // one of them; empty for any
    QVector<QVector<Piece>> entries; // empty: the rule gives no name
};

// Every row in table order.
const QVector<Row> &rows();
// The lines naming a control; empty when no row of its kind matches or the
// kind has no rows.
QStringList names(const Context &context);
// The graphic-EQ band label of qualifier instance 1 to 31 ("31.5 Hz").
QString geqBandLabel(int qualifierInstance);

} // namespace ReadoutNameTable
