#pragma once

#include <QApplication>

// The program's application object. An error that no command catches (a database error in
// a window, a conversion error) is shown with its message and the program goes on, as the
// desk expects; letting it leave an event handler would end the program.
class TAplicacao : public QApplication {
public:
    TAplicacao(int& argc, char** argv);
    bool notify(QObject* pReceptor, QEvent* pEvento) override;
};
