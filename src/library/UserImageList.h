#pragma once

#include "ShowUserImage.h"

#include <QList>
#include <QObject>
#include <QVariant>

class Show;

// The 64 user-image slots of one show (slot i holds file id i + 1,
// "Image%1.png") and the reference counting that decides which slot a new
// picture may take and which pictures nothing refers to any more: channels
// of the current mixer (picture numbers 1 to 64) and the show's snapshots.
class UserImageList : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int maxNumberOfImages READ maxNumberOfImages NOTIFY showImagesChanged)
    Q_PROPERTY(int numberOfImages READ numberOfImages NOTIFY showImagesChanged)

public:
    static constexpr int slotCount = 64;

    explicit UserImageList(QObject* parent = nullptr);

    ShowUserImage* firstEmptyUserImage() const;
    int indexOfUserImage(ShowUserImage* image) const;
    int countOfUserImageReferencedInCurrentState(ShowUserImage* image) const;
    bool userImageIsCandidateForReplacement(ShowUserImage* image) const;
    static QList<QVariant> getUnReferencedUserImages(Show* show);
    static void deleteUnReferencedUserImages(Show* show);

signals:
    // Declared for the properties; views follow the show's userImagesChanged.
    void showImagesChanged();

public slots:
    int maxNumberOfImages() const { return slotCount; }
    int numberOfImages() const;
    ShowUserImage* userImageAtIndex(int index) const;
    bool hasRoomForAnotherUserImage() const;
    ShowUserImage::UserImageState imageStateAtIndex(int index) const;
    unsigned crcForImageAtIndex(int index) const;

private:
    QList<ShowUserImage*> m_images;
};
