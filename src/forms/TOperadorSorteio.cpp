/*
 * Builds the operator text as "code - name", the code alone when the trimmed name is blank, empty
 * when no user is logged in.
 */
#include "forms/TOperadorSorteio.h"

#include "access/TCmdUsuario.h"

QString TOperadorSorteio::Texto() {
    const TUsuario* usuario = TCmdUsuario::GetInstance().Usuario();
    if (!usuario)
        return {};
    const QString nome = usuario->Nome().trimmed();
    return nome.isEmpty() ? QString::number(usuario->Codigo()) : QStringLiteral("%1 - %2").arg(usuario->Codigo()).arg(nome);
}
