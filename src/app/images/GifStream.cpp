/*
 * Raises the input/output error for a read past the data's end.
 */
#include "GifStream.h"

#include "platform/Exception.h"

void TGifStream::Short() { throw EInOutError("Read beyond end of file"); }
