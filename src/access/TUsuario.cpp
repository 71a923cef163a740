#include "access/TUsuario.h"

#include "access/ESenhaInvalida.h"
#include "access/TSenhaSupervisor.h"
#include "db/TDevolveQuery.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TSQL.h"

TUsuario::TUsuario(int pUsuCodigo) : usu_codigo(pUsuCodigo) {}

TUsuario::TUsuario(int pUsuCodigo, int pPflCodigo, const QString& pUsuNome,
                   const QString& pUsuSenha, double pUsuDesAV, double pUsuDesAP)
    : usu_codigo(pUsuCodigo), usu_nome(pUsuNome), usu_senha(pUsuSenha), perfilCod(pPflCodigo),
      usu_desavi(pUsuDesAV), usu_desapz(pUsuDesAP) {}

void TUsuario::Carregar() {
    TQueryEmprestada q(Dm().GetQuery());
    Carregar(*q);
}

void TUsuario::Carregar(TQuery& pQry) {
    pQry.Close();
    pQry.SQL() = QStringList{QStringLiteral("SELECT TRIM(usu_nome) \"Nome\""),
                             QStringLiteral("     , TRIM(usu_senha) \"Senha\""),
                             QStringLiteral("     , pfl_codigo"),
                             QStringLiteral("     , usu_desavi"),
                             QStringLiteral("     , usu_desapz"),
                             QStringLiteral("  FROM usuario"),
                             QStringLiteral("  WHERE usu_codigo = ") + TSQL::ToStr(usu_codigo)};
    pQry.Open();
    const bool achou = !pQry.IsEmpty();
    // Fields of a missing row read as empty texts and zeros, as the hotel product expects.
    usu_nome = achou ? pQry.FieldByName(QStringLiteral("Nome")).AsString() : QString();
    usu_senha = achou ? pQry.FieldByName(QStringLiteral("Senha")).AsString() : QString();
    perfilCod = achou ? pQry.FieldByName(QStringLiteral("pfl_codigo")).AsInteger() : 0;
    usu_desavi = achou ? pQry.FieldByName(QStringLiteral("usu_desavi")).AsFloat() : 0;
    usu_desapz = achou ? pQry.FieldByName(QStringLiteral("usu_desapz")).AsFloat() : 0;
}

QString TUsuario::GetNome(int pUsuCodigo) {
    TQueryEmprestada q(Dm().GetQuery());
    return GetNome(*q, pUsuCodigo);
}

QString TUsuario::GetNome(TQuery& pQry, int pUsuCodigo) {
    pQry.Close();
    pQry.SQL() = QStringList{QStringLiteral("SELECT usu_nome"), QStringLiteral("  FROM usuario"),
                             QStringLiteral("  WHERE usu_codigo = ") + TSQL::ToStr(pUsuCodigo)};
    pQry.Open();
    return pQry.IsEmpty() ? QString() : pQry.Fields(0).AsString();
}

std::unique_ptr<TUsuario> TUsuario::Login(int pUsuCodigo, const QString& pUsuSenha) {
    auto usuario = std::make_unique<TUsuario>(pUsuCodigo);
    usuario->Carregar();
    // Whatever password a row for code 0 holds is ignored: anyone who can write the hotel
    // tables could otherwise make himself supervisor.
    if (pUsuCodigo == 0)
        usuario->usu_senha = TSenhaSupervisor::Atual();
    // An empty password never opens: a code without a row, or a user whose password the
    // hotel product left blank, cannot log in with an empty field.
    if (usuario->usu_senha.isEmpty() || usuario->usu_senha != pUsuSenha)
        throw ESenhaInvalida();
    return usuario;
}
