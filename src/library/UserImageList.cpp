/*
 * Keeps a show's fixed row of picture slots and works out from two sources, the current mixer's
 * parameters and the snapshots' stored image indexes, which slots are still in use. Parameters
 * hold picture numbers from 1 while slots and snapshot indexes count from 0, so each comparison
 * shifts by one. The list's parent must be the show for the replacement checks to work. The
 * clean-up of unused pictures takes the show as an argument instead and leaves the removal to it.
 */
#include "UserImageList.h"

#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "Show.h"
#include "ShowDeviceLocator.h"
#include "Snapshot.h"

#include <QSet>

namespace {

// Empty when there is no current device or no parameter model, so a caller cannot tell that case
// from a mixer without picture parameters.
QList<Parameter*> currentPictureParameters()
{
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    OrvDeviceParameterModel* model = device ? device->parameterModel() : nullptr;
    QList<Parameter*> result;
    if (!model)
        return result;
    for (Parameter* parameter : model->snapshotParameterList()) {
        if (parameter->getParameter() == OrvEnums::ORVPARAMETER_THUMB)
            result.append(parameter);
    }
    return result;
}

} // namespace

UserImageList::UserImageList(QObject* parent) : QObject(parent)
{
    // Every slot gets its object here, so an unused slot is an image in the Empty state, not a
    // null pointer, and the searches need no null check.
    m_images.reserve(slotCount);
    for (int i = 0; i < slotCount; ++i)
        m_images.append(new ShowUserImage(this));
}

int UserImageList::numberOfImages() const
{
    int count = 0;
    for (ShowUserImage* image : m_images) {
        if (image->getState() != ShowUserImage::Empty)
            ++count;
    }
    return count;
}

ShowUserImage* UserImageList::userImageAtIndex(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images.at(index) : nullptr;
}

bool UserImageList::hasRoomForAnotherUserImage() const
{
    return firstEmptyUserImage() != nullptr;
}

ShowUserImage::UserImageState UserImageList::imageStateAtIndex(int index) const
{
    ShowUserImage* image = userImageAtIndex(index);
    // An index outside the slots gives NotAUserImage, which keeps it distinct from a valid slot
    // that is Empty.
    return image ? image->getState() : ShowUserImage::NotAUserImage;
}

unsigned UserImageList::crcForImageAtIndex(int index) const
{
    ShowUserImage* image = userImageAtIndex(index);
    return image ? image->getCrc() : 0;
}

ShowUserImage* UserImageList::firstEmptyUserImage() const
{
    for (ShowUserImage* image : m_images) {
        if (image->getState() == ShowUserImage::Empty)
            return image;
    }
    return nullptr;
}

int UserImageList::indexOfUserImage(ShowUserImage* image) const
{
    return m_images.indexOf(image);
}

int UserImageList::countOfUserImageReferencedInCurrentState(ShowUserImage* image) const
{
    const int index = indexOfUserImage(image);
    if (index < 0 || !qobject_cast<Show*>(parent()))
        return 0;
    int count = 0;
    for (Parameter* parameter : currentPictureParameters()) {
        // Slot 4 is referenced by the parameter value 5.
        if (parameter->getValue().toInt() == index + 1)
            ++count;
    }
    return count;
}

bool UserImageList::userImageIsCandidateForReplacement(ShowUserImage* image) const
{
    const int index = indexOfUserImage(image);
    auto* show = qobject_cast<Show*>(parent());
    // One reference in the current state still allows replacement, two do not; a single snapshot
    // naming the slot rules it out below. An image that is not in this list, or a list without a
    // show as parent, is never a candidate.
    if (index < 0 || !show || countOfUserImageReferencedInCurrentState(image) > 1)
        return false;
    for (int i = 0; i < show->snapshotCount(); ++i) {
        Snapshot* snapshot = show->snapshotAtIndex(i);
        if (snapshot && snapshot->getImageIndexes().contains(index))
            return false;
    }
    return true;
}

// Returns picture numbers, not slots. An empty list means either that everything is referenced or
// that the references could not be established, and both lead to nothing being removed. That is
// why a missing current device ends the search early: its channels' pictures would otherwise look
// unused.
QList<QVariant> UserImageList::getUnReferencedUserImages(Show* show)
{
    QList<QVariant> result;
    if (!show || !ShowDeviceLocator::currentDevice() || !show->getUserImages())
        return result;
    QSet<int> referenced;
    for (Parameter* parameter : currentPictureParameters()) {
        const int value = parameter->getValue().toInt();
        // Values outside 1 to 64 name no slot and are skipped; 64 marks the last slot, 63.
        if (value >= 1 && value <= slotCount)
            referenced.insert(value - 1);
    }
    for (int i = 0; i < show->snapshotCount(); ++i) {
        Snapshot* snapshot = show->snapshotAtIndex(i);
        // A snapshot whose file did not read may name any picture: none
        // goes while it is kept.
        if (snapshot && !snapshot->isReadable())
            return result;
        if (snapshot)
            referenced.unite(snapshot->getImageIndexes());
    }
    UserImageList* list = show->getUserImages();
    for (int slot = 0; slot < slotCount; ++slot) {
        // Only slots in the Used state are listed, so empty ones never reach the removal. Slot 0
        // is reported as picture 1.
        if (list->imageStateAtIndex(slot) == ShowUserImage::Used && !referenced.contains(slot))
            result.append(QVariant(slot + 1));
    }
    return result;
}

void UserImageList::deleteUnReferencedUserImages(Show* show)
{
    if (!show)
        return;
    const QList<QVariant> unreferenced = getUnReferencedUserImages(show);
    if (!unreferenced.isEmpty())
        show->removeUserImages(unreferenced);
}
