#pragma once

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Plays the user of the next modal window of type T, which may open only after another
// one closes (a file dialog before its picture window) or inside another one's handler.
// It looks again on every turn of the event loop, a bounded number of times, until such a
// window is the active modal one; whatever the step leaves open is closed, so a failing
// check cannot hang the test. A window that never opened is a failure at scope end.
template <typename T> class ConduzirJanela {
public:
    explicit ConduzirJanela(std::function<void(T&)> pAcao) : fAcao(std::move(pAcao)) { Adiar(); }
    ~ConduzirJanela() {
        if (!fExecutou)
            ADD_FAILURE() << "the expected window never opened";
    }
    ConduzirJanela(const ConduzirJanela&) = delete;
    ConduzirJanela& operator=(const ConduzirJanela&) = delete;

private:
    static constexpr int kMaxVoltas = 1000;

    void Adiar() { QTimer::singleShot(0, &fContexto, [this] { Executar(); }); }

    void Executar() {
        T* janela = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!janela && ++fVoltas < kMaxVoltas)
            return Adiar();
        fExecutou = true;
        if (!janela) {
            ADD_FAILURE() << "another window is in the way: " << ::testing::PrintToString(NomeAtivo());
            Fechar(QApplication::activeModalWidget());
            return;
        }
        QApplication::setActiveWindow(janela); // shortcuts fire in the active window only
        fAcao(*janela);
        if (QApplication::activeModalWidget() == janela) {
            ADD_FAILURE() << "the window was left open";
            Fechar(janela);
        }
    }

    static std::string NomeAtivo() {
        QWidget* ativo = QApplication::activeModalWidget();
        return ativo ? ativo->metaObject()->className() : "nothing";
    }

    static void Fechar(QWidget* pJanela) {
        if (auto* dialogo = qobject_cast<QDialog*>(pJanela))
            dialogo->done(QDialog::Rejected);
        else if (pJanela)
            pJanela->close();
    }

    std::function<void(T&)> fAcao;
    QObject fContexto;
    bool fExecutou = false;
    int fVoltas = 0;
};
