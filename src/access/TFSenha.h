#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFSenha;
}

// The login window: a user code, a password, the name of the user the code belongs to.
// It is the only way into the program, so it cannot be closed until a login succeeds; on
// success the user becomes TCmdUsuario's active user.
class TFSenha : public QDialog {
    Q_OBJECT
public:
    explicit TFSenha(QWidget* pPai = nullptr);
    ~TFSenha() override;

    // Shows the window modally over pPai (by default the active window) until someone has
    // logged in. The outcome is TCmdUsuario::HaUsuarioAtivo().
    static void Abrir(QWidget* pPai = nullptr);

    // The name shown for a typed code; empty for a code without a user.
    QString GetNomeUsuario(int pUsuCodigo) const;
    // Logs the user in and makes him the active user. A refusal (or a database error) is
    // shown to the user, the password field is emptied and focused, and the answer is false.
    bool ValidarEntrada(int pUsuCodigo, const QString& pUsuSenha);

    bool PodeFechar() const { return vCanClose; }

    // Esc and every other way out but a login are refused while nobody is logged in.
    void reject() override;

protected:
    bool event(QEvent* pEvento) override;
    bool eventFilter(QObject* pObjeto, QEvent* pEvento) override;
    void closeEvent(QCloseEvent* pEvento) override;

private:
    void acOKExecute();
    void edtLoginExit();
    bool TeclaDoCampo(QObject* pCampo, int pTecla);

    std::unique_ptr<Ui::TFSenha> ui;
    bool vCanClose = false;
    bool fAtivada = false;
};
