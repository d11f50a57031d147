#pragma once
// Every form of the program brought up as the program brings it up, at its default size,
// on a small sample project: a few goods, one of them shipped. The gallery takes a picture
// of each shot and the layout test checks each; a new form joins both by joining this list.
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace testing_support {

// Called while a shot's window is on screen.
using LookAtWindow = std::function<void(QWidget& window)>;

struct FormShot {
    QString name;                                     // the picture's file name, the test's label
    std::function<void(const LookAtWindow&)> bring;   // shows the window, looks, takes it away
};

class SampleProject : public MainWindowProject {
protected:
    void SetUp() override;

    // The shots in the order of the program's form list, then the main window's states.
    std::vector<FormShot> Shots();
};

} // namespace testing_support
