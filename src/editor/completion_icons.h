#pragma once
// The seven 16 x 16 images of the completion list, drawn here so that they follow no other
// program's artwork. Numbers 1..7 in this order: "Collection", "Enum", "Enums", "Event",
// "Method", "Property", "UserDefined".

#include "platform/image_list.h"

#include <QStringList>

namespace qv {

const QStringList &completionIconKeys();
// A fresh list holding the seven images, drawn for the given device pixel ratio.
ImageList makeCompletionImages(qreal devicePixelRatio = 1.0);

} // namespace qv
