#pragma once

#include <QString>
#include <memory>

class TQuery;

// A user of the hotel product, read from its table `usuario` (this program never writes
// it). Code 0 is the supervisor, whose password comes from TSenhaSupervisor instead of the
// table. The profile code and the two discount numbers are the hotel product's; they are
// carried along but mean nothing here.
class TUsuario {
public:
    explicit TUsuario(int pUsuCodigo);
    TUsuario(int pUsuCodigo, int pPflCodigo, const QString& pUsuNome, const QString& pUsuSenha,
             double pUsuDesAV = 0, double pUsuDesAP = 0);

    // Reads the user of Codigo(); without a row, name and password are empty and the
    // numbers 0. Database errors propagate.
    void Carregar();
    // The same on the caller's query, which keeps the statement for inspection.
    void Carregar(TQuery& pQry);

    // The stored name (untrimmed), or an empty string when the code has no row.
    static QString GetNome(int pUsuCodigo);
    static QString GetNome(TQuery& pQry, int pUsuCodigo);

    // The loaded user when pUsuSenha is exactly its password (case and blanks count);
    // ESenhaInvalida otherwise.
    static std::unique_ptr<TUsuario> Login(int pUsuCodigo, const QString& pUsuSenha);

    int Codigo() const { return usu_codigo; }
    QString Nome() const { return usu_nome; }
    QString Senha() const { return usu_senha; }
    int PerfilCod() const { return perfilCod; }
    double DesAV() const { return usu_desavi; }
    double DesAP() const { return usu_desapz; }

private:
    int usu_codigo;
    QString usu_nome;
    QString usu_senha;
    int perfilCod = 0;
    double usu_desavi = 0;
    double usu_desapz = 0;
};
