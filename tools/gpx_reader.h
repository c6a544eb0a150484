#pragma once
// A recorded walk as GPX: the track's fixes (<trkpt>, and <wpt> that are no mark) with their time
// and accuracy, and the staff's "I am at the sign" marks (<wpt> whose <type> is "sign"). Read
// with an XML parser, so namespace prefixes (<gpx:trkpt>), comments and CDATA are what XML says
// they are.
#include <string_view>

#include "location/course_check.h"

namespace zt {

// The walk of a GPX document; a fault saying why when it holds no fix, a fix is broken or the
// text is no well-formed XML (with the line and column).
Outcome<Walk> readGpx(std::string_view text);

}  // namespace zt
