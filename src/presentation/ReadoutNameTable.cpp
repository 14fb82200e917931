/*
 * Turns the kind, section and state of a mixer parameter into the translated lines that name its
 * control. The rules sit as short strings in ruleTexts; the first call of rows() parses them all
 * into Row objects and keeps them. names() then walks the rows in order, lets holds() test the
 * conditions and builds the lines of the first match with pieceText(). An unknown mark, piece
 * letter or condition ends the program during that first parse, not when its row is used.
 */
#include "ReadoutNameTable.h"

#include <QCoreApplication>

namespace ReadoutNameTable {

namespace {

// Translations are looked up by context, source text and comment together, so changing this
// string, a text in the table or its comment loses the existing translation, and the source text
// is shown instead.
const char *const context = "OrvDeviceReadoutViewModel";
const char *const plainComment = "ParameterNameLabel (Tessara)";

struct Mark
{
    const char *name;
    const char *comment;
};

// The table never uses hz and khz; geqBandLabel() asks for them by name, and without them the
// first label that needs one would end the program.
const Mark marks[] = {
    { "aux", "ParameterNameLabel (Tessara): Abbreviation for 'auxiliary'" },
    { "hpf", "ParameterNameLabel (Tessara): Abbreviation for 'high-pass filter'" },
    { "lpf", "ParameterNameLabel (Tessara): Abbreviation for 'low-pass filter'" },
    { "msend", "ParameterNameLabel (Tessara): e.g. Matrix 1 Send" },
    { "asend", "ParameterNameLabel (Tessara): e.g. Aux 1 Send" },
    { "amute", "ParameterNameLabel (Tessara): e.g. Aux 1 Mute" },
    { "hz", "ParameterNameLabel (Tessara): Unit of frequency (hertz)" },
    { "khz", "ParameterNameLabel (Tessara): Unit of frequency (kilohertz)" },
};

// One rule as text. kinds: parameter kinds. condition: flags V (vintage EQ),
// L (linked channel), T (EQ graph touch), R (radio-button press), O and E
// (odd or even instance of a tablet input), Q (graphic-EQ band 1 to 31), and
// sN,M,... for the section kinds; empty for always. entries: ';' between
// lines, '|' between pieces joined by a space; a piece is a text, '@mark'
// after it names its translator comment, '^' before it glues it to the piece
// before; $i section instance, $n EQ band number, $w vintage band word, $Dk
// destination number of channel kind k, $P section instance pair, $F
// graphic-EQ band label, $G view group letter. Empty entries: no name.
struct RuleText
{
    const char *kinds;
    // Tokens are split at blanks and only the first letter of a flag token is read, so two flags
    // need a blank between them: "V s43" works, while "VL" would count as V alone.
    const char *condition;
    const char *entries;
};

// Order matters, because the first row that fits wins: within a kind, narrow conditions stand
// above wide ones. Rows with empty entries end the search. For kind 17 with a vintage EQ and a
// section other than 40, 43 or 48, the bare V row gives no name; without it the last row would
// answer "Frequency".
const RuleText ruleTexts[] = {
    { "4", "", "Solo" },

    { "6", "s4,49,50", "Matrix|$D8|Send@msend" },
    { "6", "s44", "Aux@aux|$D6|Send@asend" },
    { "6", "s45", "FX|$i|Send" },
    { "6", "", "Fader" },

    { "7,112,113", "", "Routing" },

    { "8", "s5", "Delay;Enable" },
    { "8", "s40", "HPF@hpf;Enable" },
    { "8", "s41", "Gate;Enable" },
    { "8", "s42", "Compressor;Enable" },
    { "8", "s43", "EQ;Enable" },
    { "8", "s47", "GEQ;Enable" },
    { "8", "s48", "LPF;Enable" },
    { "8", "", "Enable" },

    { "9", "s1", "Main;Assign" },
    { "9", "s2", "Aux|$D6;Assign" },
    { "9", "s3", "Subgroup|$D5;Assign" },
    { "9", "s4", "Matrix|$D8;Assign" },
    { "9", "s6", "Mute Group|$i;Assign" },
    { "9", "s14", "VCA|$i;Assign" },
    { "9", "s26", "View Group|$G;Assign" },
    { "9", "", "" },

    { "13", "", "Alignment;Delay" },
    { "16", "", "Type" },

    { "17", "V s40", "HPF@hpf" },
    { "17", "V s48", "LPF@lpf" },
    { "17", "V s43", "EQ|$w;Frequency" },
    { "17", "V", "" },
    { "17", "s40", "HPF;Frequency" },
    { "17", "s48", "LPF;Frequency" },
    { "17", "T s43", "EQ;Band|$n" },
    { "17", "s43", "EQ;Band|$n|Frequency" },
    { "17", "", "Frequency" },

    { "19", "", "Temperature" },
    { "114", "", "Input Source Select" },

    { "117", "V s43", "EQ|$w;Gain" },
    { "117", "T s43", "EQ;Band|$n" },
    { "117", "s43", "EQ;Band|$n|Gain" },
    { "117", "s42", "Compressor;Gain" },
    { "117", "s39", "Mic Pre Gain" },
    { "117", "Q s47", "GEQ;$F|Gain" },
    { "117", "s47", "GEQ" },
    { "117", "", "" },

    { "118", "", "48v" },

    { "119", "O", "L |^Trim" },
    { "119", "E", "R |^Trim" },
    { "119", "", "Trim" },

    { "122", "", "Polarity" },

    { "123", "s40", "HPF; Slope" },
    { "123", "", "LPF; Slope" },

    { "124", "s43", "EQ;Model" },
    { "124", "s42", "Compressor;Model" },
    { "124", "s41", "Gate;Model" },
    { "124", "", "Model" },

    { "125", "s42", "Compressor;Threshold" },
    { "125", "", "Gate;Threshold" },

    { "126", "s42", "Compressor;Attack" },
    { "126", "", "Gate;Attack" },

    { "127", "s42", "Compressor;Release" },
    { "127", "s41", "Gate;Release" },
    { "127", "", "" },

    { "128", "", "Gate;Range" },
    { "129", "", "Gate;Hold" },
    { "130", "", "Compressor;Ratio" },
    { "131", "", "Compressor;Knee Type" },

    { "132", "s5", "Delay;Type" },
    { "132", "s43", "EQ;Band|$n|Type" },
    { "132", "", "" },

    { "133", "R", "EQ;Mid Q" },
    { "133", "", "EQ;Band|$n|Q" },

    { "134", "s4,49,50", "Matrix|$i|Mute" },
    { "134", "s44", "Aux@aux|$D6|Mute@amute" },
    { "134", "s45", "FX Send|$i|Mute" },
    { "134", "s0", "Mute" },
    { "134", "", "" },

    { "135", "L s4", "Matrix|$P|Pan" },
    { "135", "L s44", "Aux|$P|Balance" },
    { "135", "L", "Balance" },
    { "135", "s44", "Aux@aux|$P|Pan" },
    { "135", "s4,49,50", "Matrix|$P|Pan" },
    { "135", "s0", "Pan" },
    { "135", "", "" },

    { "136", "", "LR Assign" },
    { "139", "", "Send Source" },
    { "140", "", "Use LR Mute" },
    { "143", "", "Balance" },
    { "146", "", "Use LR Pan" },
};

// The number texts of the 31 graphic-EQ bands; kHz from band 18 on.
const char *const geqNumbers[31] = {
    "20", "25", "31.5", "40", "50", "63", "80", "100", "125", "160", "200", "250", "315", "400", "500", "630",
    "800", "1", "1.25", "1.6", "2", "2.5", "3.15", "4", "5", "6.3", "8", "10", "12.5", "16", "20",
};
// Counted from 1 like the qualifier instance, while geqNumbers is indexed from 0: band 17 reads
// "800" and is in Hz, band 18 reads "1" at index 17 and is in kHz.
constexpr int firstKiloBand = 18;

QVector<int> numbers(const QByteArray &list)
{
    QVector<int> result;
    for (const QByteArray &n : list.split(','))
        result << n.toInt();
    return result;
}

const char *commentFor(const QByteArray &mark)
{
    for (const Mark &m : marks) {
        if (mark == m.name)
            return m.comment;
    }
    qFatal("readout name table: unknown mark %s", mark.constData());
    return plainComment;
}

// Peels the text in a fixed order: first the leading '^', then the '@mark' at the end, and only
// what is left is tested for '$'. "^Trim" becomes the glued text "Trim", and "Aux@aux" becomes
// "Aux" with the comment of aux.
Piece parsePiece(QByteArray text)
{
    Piece piece;
    piece.comment = plainComment;
    if (text.startsWith('^')) {
        piece.glued = true;
        text.remove(0, 1);
    }
    const int at = text.indexOf('@');
    if (at >= 0) {
        piece.comment = commentFor(text.mid(at + 1));
        text.truncate(at);
    }
    if (text.startsWith('$') && text.size() >= 2) {
        switch (text.at(1)) {
        case 'i': piece.kind = PieceKind::SectionInstance; return piece;
        case 'n': piece.kind = PieceKind::BandNumber; return piece;
        case 'w': piece.kind = PieceKind::BandWord; return piece;
        case 'P': piece.kind = PieceKind::SectionPair; return piece;
        case 'F': piece.kind = PieceKind::GeqBandLabel; return piece;
        case 'G': piece.kind = PieceKind::ViewGroupLetter; return piece;
        case 'D':
            piece.kind = PieceKind::Destination;
            piece.destinationKind = text.mid(2).toInt();
            return piece;
        default:
            qFatal("readout name table: unknown piece %s", text.constData());
        }
    }
    piece.text = text;
    return piece;
}

Row parseRow(const RuleText &rule)
{
    Row row;
    row.kinds = numbers(rule.kinds);
    for (const QByteArray &token : QByteArray(rule.condition).split(' ')) {
        // An empty condition still splits into one empty token, which has to be skipped before its
        // first letter is read. The row then keeps no flags and no sections and fits any context
        // of its kind.
        if (token.isEmpty())
            continue;
        switch (token.at(0)) {
        case 'V': row.flags |= Vintage; break;
        case 'L': row.flags |= Linked; break;
        case 'T': row.flags |= EqGraphTouch; break;
        case 'R': row.flags |= RadioButtonPress; break;
        case 'O': row.flags |= IpadOddInstance; break;
        case 'E': row.flags |= IpadEvenInstance; break;
        case 'Q': row.flags |= GeqBand; break;
        case 's': row.sections = numbers(token.mid(1)); break;
        default: qFatal("readout name table: unknown condition %s", token.constData());
        }
    }
    const QByteArray entries(rule.entries);
    // Splitting an empty string would still give one entry, and names() would return a list with
    // one line instead of an empty list.
    if (entries.isEmpty())
        return row;
    for (const QByteArray &entry : entries.split(';')) {
        QVector<Piece> pieces;
        for (const QByteArray &piece : entry.split('|'))
            pieces << parsePiece(piece);
        row.entries << pieces;
    }
    return row;
}

QString tr(const char *text, const char *comment)
{
    return QCoreApplication::translate(context, text, comment);
}

// A flag missing from the row is not tested, so a row without V also fits a vintage EQ. The V rows
// therefore have to come before the plain ones of the same kind.
bool holds(const Row &row, const Context &c)
{
    const int ipadIn = 2; // tablet input channels
    if ((row.flags & Vintage) && !c.vintage)
        return false;
    if ((row.flags & Linked) && !c.linked)
        return false;
    if ((row.flags & EqGraphTouch) && !c.eqGraphTouch)
        return false;
    if ((row.flags & RadioButtonPress) && !c.radioButtonPress)
        return false;
    // Odd and even count only for tablet inputs. On any other channel both tests fail and the
    // search goes on, so a parameter of kind 119 there is plain "Trim".
    if ((row.flags & IpadOddInstance) && !(c.channelKind == ipadIn && (c.channelInstance & 1) == 1))
        return false;
    if ((row.flags & IpadEvenInstance) && !(c.channelKind == ipadIn && (c.channelInstance & 1) == 0))
        return false;
    if ((row.flags & GeqBand) && !(c.qualifierInstance >= 1 && c.qualifierInstance <= 31))
        return false;
    return row.sections.isEmpty() || row.sections.contains(c.section);
}

QString pieceText(const Piece &piece, const Context &c)
{
    enum { High = 2, HighMid = 3, LowMid = 4, Low = 5 };
    switch (piece.kind) {
    case PieceKind::Text:
        return tr(piece.text.constData(), piece.comment);
    case PieceKind::SectionInstance:
        return QString::number(c.sectionInstance);
    case PieceKind::BandNumber:
        // Bands are numbered upwards from the low end, the reverse of the qualifier: Low (5) gives
        // 1, LowMid (4) gives 2, HighMid (3) gives 3 and High (2) gives 4. Any other qualifier
        // also gives 1.
        return QString::number(c.qualifier == High ? 4 : c.qualifier == HighMid ? 3 : c.qualifier == LowMid ? 2 : 1);
    case PieceKind::BandWord:
        if (c.qualifier == High)
            return tr("High", plainComment);
        if (c.qualifier == LowMid)
            return tr("Mid", plainComment);
        if (c.qualifier == Low)
            return tr("Low", plainComment);
        return QString();
    case PieceKind::Destination:
        // The section instance counts from 1 and the callback from 0, hence the minus one. Without
        // a callback the piece is empty, as calling an empty std::function would throw.
        return c.destination ? c.destination(piece.destinationKind, c.sectionInstance - 1) : QString();
    case PieceKind::SectionPair: {
        // Finds the odd member of the pair: instances 3 and 4 both give first = 3 and the text
        // "3-4".
        const int first = (c.sectionInstance & 1) ? c.sectionInstance : c.sectionInstance - 1;
        return QString::number(first) + QLatin1Char('-') + QString::number(first + 1);
    }
    case PieceKind::GeqBandLabel:
        return geqBandLabel(c.qualifierInstance);
    case PieceKind::ViewGroupLetter:
        // 64 lies just below the code of 'A', so instance 1 gives 'A' and instance 2 gives 'B'.
        return QString(QChar(uchar((64 + c.sectionInstance) & 0xFF)));
    }
    return QString();
}

} // namespace

const QVector<Row> &rows()
{
    static const QVector<Row> expanded = [] {
        QVector<Row> result;
        for (const RuleText &rule : ruleTexts)
            result << parseRow(rule);
        return result;
    }();
    return expanded;
}

QString geqBandLabel(int q)
{
    if (q < 1 || q > 31)
        return QString();
    const char *unit = q >= firstKiloBand ? "kHz" : "Hz";
    const char *comment = q >= firstKiloBand ? commentFor("khz") : commentFor("hz");
    return QLatin1String(geqNumbers[q - 1]) + QLatin1Char(' ') + tr(unit, comment);
}

// For kind 6, section 44 and instance 3, the first row of the kind fails on its sections and the
// second fits; if destination(6, 2) returns "3", the pieces join to "Aux 3 Send". A row without
// entries gives the same empty list as no fitting row.
QStringList names(const Context &context)
{
    for (const Row &row : rows()) {
        if (!row.kinds.contains(context.kind) || !holds(row, context))
            continue;
        QStringList result;
        for (const QVector<Piece> &entry : row.entries) {
            QString line;
            for (int i = 0; i < entry.size(); ++i) {
                if (i > 0 && !entry.at(i).glued)
                    line += QLatin1Char(' ');
                line += pieceText(entry.at(i), context);
            }
            result << line;
        }
        return result;
    }
    return {};
}

} // namespace ReadoutNameTable
