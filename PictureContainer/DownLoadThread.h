#pragma once
// The download worker that a remote picture location starts. Its work routine
// does nothing; it runs from its creation and frees itself when done.
#include "surface/core/Export.h"
#include "surface/core/Thread.h"

class THTMLPicture;

class HTM_API TDownLoadThread final : public TThread {
 public:
  // Stores the picture, marks itself to be freed when done, and starts at once.
  // Create with new; the worker deletes itself.
  explicit TDownLoadThread(THTMLPicture* picture);
  THTMLPicture* Picture() const { return picture_; }

 protected:
  void Execute() override {}

 private:
  THTMLPicture* picture_;  // not owned
};
