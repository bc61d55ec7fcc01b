// kairu-widgets: shows the bundle's widgets on the desktop or in one panel, redraws them when an entry is due
// or the app pings, and otherwise sleeps.
#include "widgets/host/WidgetHostProgram.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return kairu::runWidgetHost(application);
}
