# The OpenCV modules that Debian packages without a CMake config: headers under opencv4/,
# libraries found by name. Only the codecs module (model/imaging/codecs), the tests and the
# benchmarks link Tavrel::OpenCV: a start of the program maps none of it.
include_guard(GLOBAL)

find_path(TAVREL_OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
set(TAVREL_OPENCV_LIBRARIES)
foreach(module core imgproc)
  find_library(TAVREL_OPENCV_${module} NAMES opencv_${module} REQUIRED)
  list(APPEND TAVREL_OPENCV_LIBRARIES ${TAVREL_OPENCV_${module}})
endforeach()
# The codecs are linked only into the codecs module (model/imaging/codecs): image codecs
# bring GDAL, video input FFmpeg and GStreamer, which a start of the program must not map.
find_library(TAVREL_OPENCV_imgcodecs NAMES opencv_imgcodecs REQUIRED)
find_library(TAVREL_OPENCV_videoio NAMES opencv_videoio REQUIRED)

add_library(Tavrel::OpenCV INTERFACE IMPORTED GLOBAL)
# SYSTEM: OpenCV's own headers are not held to our warning flags.
set_target_properties(Tavrel::OpenCV PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${TAVREL_OPENCV_INCLUDE_DIR}
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${TAVREL_OPENCV_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES "${TAVREL_OPENCV_LIBRARIES}")
