/*
 * Deletes the shared block it is handed; null does nothing.
 */
#include "platform/render/ImagePath.h"

namespace mamori {

void ImagePath::Free(Shared* shared) { delete shared; }

}  // namespace mamori
