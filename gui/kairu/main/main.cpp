// The desktop program: one application object for the life of the process, around which Kairu runs.
#include "gui/kairu/KairuProgram.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return kairu::runKairu(application);
}
