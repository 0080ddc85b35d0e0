#include "PictureContainer/DownLoadThread.h"

TDownLoadThread::TDownLoadThread(THTMLPicture* picture) : picture_(picture) {
  SetFreeOnTerminate(true);
  Start();  // last: everything the worker may look at is in place
}
