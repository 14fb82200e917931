/*
 * Builds the tiles of the chosen quick-assign page and serves them as a flat Qt list model. A
 * change of type, of show or of a followed image leads to rebuild(), which makes the whole tile
 * list afresh, renews the image connections through followImages() and swaps the list in under a
 * model reset. data(), valueAt() and labelAt() only read the finished list.
 */
#include "QuickAssignTileModel.h"

#include "OrvDeviceColors.h"
#include "OrvDeviceIcons.h"
#include "Show.h"
#include "ShowUserImage.h"
#include "UserImageList.h"

namespace {

// The texts are read as UTF-8. rebuild() marks the clearing tile by comparing with the exact text
// "None", so that entry has to keep its spelling, and its place at the end.
const char* const kNames[] = {
    "Kick", "K In", "K Out", "Snare", "S Top", "S Btm", "Tom", "Rack", "Floor", "OH", "Kit", "Drums", "HiHat",
    "Hats", "Ride", "Crash", "Splash", "Perc", "Cowbell", "Bell", "Conga", "Bongo", "Bass", "B Mic", "B DI", "DI",
    "B Amp", "Guitar", "G Amp", "G Lead", "Electric", "Acoustic", "Strings", "Violin", "Viola", "Cello", "Ac Bass",
    "Horns", "Trumpet", "Sax", "Trombone", "Flute", "Piano", "Piano Hi", "Piano Lo", "Keys", "Organ", "Synth",
    "Vox", "* Vox", "Lead Vox", "BG Vox", "Bkup Vox", "SL Vox", "SR Vox", "Choir", "MC", "Announce", "Podium",
    "Click", "iPod", "iPhone", "Playback", "Computer", "Video", "Fire", "FOH TB", "MON TB", "FOH", "MON", "Subs",
    "Front Fill", "Side Fill", "IEM", "Ears", "Aud", "Lobby", "Balcony", "None",
};

} // namespace

QuickAssignTileModel::QuickAssignTileModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_type(types().first())
{
    rebuild();
}

QStringList QuickAssignTileModel::types()
{
    return { QStringLiteral("Names"), QStringLiteral("Icons"), QStringLiteral("Colors"),
             QStringLiteral("Show Images") };
}

QStringList QuickAssignTileModel::names()
{
    QStringList list;
    for (const char* name : kNames)
        list << QString::fromUtf8(name);
    return list;
}

// A text that is not in types() is accepted and leaves the model empty, as no branch of rebuild()
// matches it. typeChanged goes out while the old rows are still in place; the new ones arrive with
// the model reset.
void QuickAssignTileModel::setType(const QString& type)
{
    if (m_type == type)
        return;
    m_type = type;
    emit typeChanged();
    rebuild();
}

Show* QuickAssignTileModel::show() const
{
    return m_show.data();
}

void QuickAssignTileModel::setShow(Show* show)
{
    if (m_show == show)
        return;
    if (m_show)
        disconnect(m_show, nullptr, this, nullptr);
    m_show = show;
    if (show)
        connect(show, &Show::userImagesChanged, this, &QuickAssignTileModel::rebuild);
    emit showChanged();
    rebuild();
}

void QuickAssignTileModel::followImages()
{
    // Dropped before the page is tested, so leaving "Show Images" ends the following, and repeated
    // rebuilds do not stack up connections to one image.
    for (const QMetaObject::Connection& c : qAsConst(m_imageConnections))
        disconnect(c);
    m_imageConnections.clear();
    UserImageList* images = m_show ? m_show->getUserImages() : nullptr;
    if (!images || m_type != QLatin1String("Show Images"))
        return;
    for (int slot = 0; slot < images->maxNumberOfImages(); ++slot) {
        if (ShowUserImage* image = images->userImageAtIndex(slot))
            m_imageConnections << connect(image, &ShowUserImage::pathChanged, this, &QuickAssignTileModel::rebuild);
    }
}

void QuickAssignTileModel::rebuild()
{
    QList<Tile> tiles;
    //: The quick-assign tile that clears what it is dropped on.
    const QString none = tr("None");
    if (m_type == QLatin1String("Names")) {
        for (const QString& name : names())
            tiles.append({ name, name, QString(), name == QLatin1String("None") });
    } else if (m_type == QLatin1String("Icons")) {
        // The icon table's last entry is the no-icon picture: the "None" tile.
        const OrvDeviceIcons* icons = OrvDeviceIcons::singleton();
        // With 5 icons last is 4: the picture tiles carry 0 to 3 and the "None" tile carries 4.
        const int last = icons->iconCount() - 1;
        for (int i = 0; i < last; ++i)
            tiles.append({ QString(), i, icons->iconAtIndex(i), false });
        tiles.append({ none, last, QString(), true });
    } else if (m_type == QLatin1String("Colors")) {
        const int colours = OrvDeviceColors::singleton()->numberOfColors();
        for (int i = 0; i < colours; ++i)
            tiles.append({ QString(), i, QString(), false });
        // The value is one past the last colour: with 17 colours the tiles carry 0 to 16 and
        // "None" carries 17.
        tiles.append({ none, colours, QString(), true });
    } else if (m_type == QLatin1String("Show Images")) {
        UserImageList* images = m_show ? m_show->getUserImages() : nullptr;
        for (int slot = 0; images && slot < images->maxNumberOfImages(); ++slot) {
            ShowUserImage* image = images->userImageAtIndex(slot);
            // The value is the slot, not the row: with slots 0 and 3 filled, rows 0 and 1 carry 0
            // and 3, and "None" follows in row 2 with -1.
            if (image && !image->isEmpty())
                tiles.append({ QString(), slot, image->getUrlString(), false });
        }
        tiles.append({ none, -1, QString(), true });
    }
    followImages();

    // Compared before m_tiles is replaced and signalled after the reset, so a reader of count
    // answering countChanged gets the new number.
    const bool countChanges = tiles.size() != m_tiles.size();
    beginResetModel();
    m_tiles = tiles;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int QuickAssignTileModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_tiles.size();
}

QVariant QuickAssignTileModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_tiles.size())
        return QVariant();
    const Tile& tile = m_tiles.at(index.row());
    switch (role) {
    case LabelRole:
        return tile.label;
    case ValueRole:
        return tile.value;
    case PictureRole:
        return tile.picture;
    case IsNoneRole:
        return tile.isNone;
    }
    return QVariant();
}

QHash<int, QByteArray> QuickAssignTileModel::roleNames() const
{
    return { { LabelRole, "label" }, { ValueRole, "value" }, { PictureRole, "picture" }, { IsNoneRole, "isNone" } };
}

QVariant QuickAssignTileModel::valueAt(int row) const
{
    return row >= 0 && row < m_tiles.size() ? m_tiles.at(row).value : QVariant();
}

QString QuickAssignTileModel::labelAt(int row) const
{
    // The text is empty also for icon, colour and image tiles other than "None", so an empty label
    // does not prove that the row is out of range.
    return row >= 0 && row < m_tiles.size() ? m_tiles.at(row).label : QString();
}
