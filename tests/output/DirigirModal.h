#pragma once

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Plays the user of the next modal dialog: pAcao runs once the dialog is open inside its
// own event loop. Whatever pAcao leaves open is closed, so a failing check cannot hang the
// test; a dialog that never opened is a failure when this object goes out of scope.
class DirigirModal {
public:
    explicit DirigirModal(std::function<void(QWidget*)> pAcao) : fAcao(std::move(pAcao)) {
        fTimer.setSingleShot(true);
        QObject::connect(&fTimer, &QTimer::timeout, [this] { Executar(); });
        fTimer.start(0);
    }
    ~DirigirModal() {
        if (!fExecutou)
            ADD_FAILURE() << "no modal dialog was opened";
    }

private:
    void Executar() {
        fExecutou = true;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            ADD_FAILURE() << "no active modal widget when the dialog should be open";
            return;
        }
        fAcao(modal);
        if (QApplication::activeModalWidget() == modal) {
            ADD_FAILURE() << "the dialog was left open";
            if (auto* dialogo = qobject_cast<QDialog*>(modal))
                dialogo->reject();
            else
                modal->close();
        }
    }

    std::function<void(QWidget*)> fAcao;
    QTimer fTimer;
    bool fExecutou = false;
};

// Types text the way the keyboard does, accented letters included.
inline void Digitar(QWidget* pAlvo, const QString& pTexto) {
    for (QChar c : pTexto) {
        int tecla = Qt::Key_unknown;
        if (c.isDigit() && c.unicode() < 128)
            tecla = Qt::Key_0 + (c.unicode() - '0');
        else if (c.isLetter() && c.unicode() < 128)
            tecla = Qt::Key_A + (c.toUpper().unicode() - 'A');
        QKeyEvent press(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pAlvo, &press);
        QApplication::sendEvent(pAlvo, &release);
    }
}

inline void Tecla(QWidget* pAlvo, int pTecla, Qt::KeyboardModifiers pMods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, pTecla, pMods);
    QKeyEvent release(QEvent::KeyRelease, pTecla, pMods);
    QApplication::sendEvent(pAlvo, &press);
    QApplication::sendEvent(pAlvo, &release);
}
