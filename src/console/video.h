#pragma once
// What the display adapter tells about itself: the rows of text it shows and
// whether it is a colour or a Hercules-type monochrome display.
namespace baudstat {

struct VideoFacts {
  int rows = 25;          // 0 when no row count can be learnt
  bool colour = true;
  bool hercules = false;
  int columns = 80;
};

class VideoSource {
 public:
  virtual ~VideoSource() = default;
  virtual VideoFacts Facts() = 0;
};

class FixedVideo : public VideoSource {
 public:
  VideoFacts Facts() override { return facts; }
  VideoFacts facts;
};

}  // namespace baudstat
