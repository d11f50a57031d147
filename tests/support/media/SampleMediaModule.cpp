// OpenCV's codecs for the pictures and movies the tests store, in a module of its own that the
// test programs load at their first sample: OpenCV's codecs bring some 240 libraries, whose
// loading would otherwise be paid by every test process, most of which store no picture.
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

extern "C" {

__attribute__((visibility("default"))) bool TavrelWriteSamplePicture(const char* path, int width, int height, int blue,
                                                                      int green, int red)
{
    return cv::imwrite(path, cv::Mat(height, width, CV_8UC3, cv::Scalar(blue, green, red)));
}

__attribute__((visibility("default"))) bool TavrelWriteSampleMovie(const char* path, int width, int height)
{
    cv::VideoWriter writer(path, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10, cv::Size(width, height));
    if (!writer.isOpened())
        return false;
    for (int i = 0; i < 10; ++i)
        writer.write(cv::Mat(height, width, CV_8UC3, cv::Scalar(20 * i, 100, 180)));
    writer.release();
    return true;
}

} // extern "C"
