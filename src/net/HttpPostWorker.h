// The one background thread that runs every asynchronous post on a libcurl multi handle and calls
// each post's callback there when it finishes.
#pragma once
#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/CurlRequest.h"
#include "net/HttpHelper.h"

namespace halvor {

// One asynchronous post: the body the request points at, who to tell, and the request itself.
struct RequestParam {
    std::string PostData;
    HttpRequestCallback Callback;
    std::unique_ptr<CurlRequest> Request;
};

class HttpPostWorker {
public:
    // Started on first use; stopped at process exit, dropping posts still under way.
    static HttpPostWorker& Instance();
    void Start(std::unique_ptr<RequestParam> param);

    ~HttpPostWorker();
    HttpPostWorker(const HttpPostWorker&) = delete;
    HttpPostWorker& operator=(const HttpPostWorker&) = delete;

private:
    HttpPostWorker();
    void Run();
    static void Finish(RequestParam& param, CURLcode code);

    std::mutex mutex_;
    std::vector<std::unique_ptr<RequestParam>> incoming_;
    bool stopping_ = false;
    CURLM* multi_;
    std::thread thread_;
};

} // namespace halvor
