#pragma once

#include "output/TLiberaCurl.h"

class TMensagemEmail;
struct TParteEmail;

// The body of a message as libcurl's MIME tree: every part base64 with its own type,
// charset, disposition and Content-ID. The tree belongs to the handle it was made for.
class TMimeCurl {
public:
    // Null when libcurl refuses a part (out of memory, unreadable file name).
    static TCurlMime Montar(CURL* pCurl, const TMensagemEmail& pMensagem);

private:
    static bool AdicionarParte(curl_mime* pMime, const TParteEmail& pParte);
    static curl_slist* CabecalhosParte(const TParteEmail& pParte);
};
