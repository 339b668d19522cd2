// Starts the framework's application object the way a program does, and
// prints the name its windows' class takes and the title its message boxes
// carry.
#include <QApplication>

#include <cstdio>

#include <Forms.h>

int main()
{
    Application->Initialize();
    std::printf("name %s, title %s\n", QCoreApplication::applicationName().toUtf8().constData(),
                QGuiApplication::applicationDisplayName().toUtf8().constData());
    return 0;
}
