#pragma once

#include <curl/curl.h>

#include <memory>

// Owners for libcurl's handles, so that every early return and exception frees them.
struct TLiberaCurl {
    void operator()(CURL* p) const { curl_easy_cleanup(p); }
    void operator()(curl_mime* p) const { curl_mime_free(p); }
    void operator()(curl_slist* p) const { curl_slist_free_all(p); }
};

using TCurl = std::unique_ptr<CURL, TLiberaCurl>;
using TCurlMime = std::unique_ptr<curl_mime, TLiberaCurl>;
using TCurlLista = std::unique_ptr<curl_slist, TLiberaCurl>;
