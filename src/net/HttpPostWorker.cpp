/*
 * Runs posts on one background thread. Start queues a post under the mutex and wakes the loop in
 * Run, which alone holds the running transfers, drives them and passes results to Finish.
 * Callbacks therefore run on that thread, and a slow one holds up the other transfers.
 */
#include "net/HttpPostWorker.h"

#include <exception>
#include <unordered_map>

#include "engine/Log.h"

namespace halvor {

HttpPostWorker& HttpPostWorker::Instance() {
    static HttpPostWorker worker;
    return worker;
}

HttpPostWorker::HttpPostWorker() : multi_(curl_multi_init()) { thread_ = std::thread([this] { Run(); }); }

// The multi handle may go only after the join, since Run still detaches its transfers from it.
HttpPostWorker::~HttpPostWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
}

void HttpPostWorker::Start(std::unique_ptr<RequestParam> param) {
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(param));
    }
    // A wake-up sent before the loop reaches curl_multi_poll makes that poll return at once, so a
    // post queued in between does not wait out the 1000 ms.
    curl_multi_wakeup(multi_);
}

void HttpPostWorker::Run() {
    std::unordered_map<CURL*, std::unique_ptr<RequestParam>> running;
    for (;;) {
        std::vector<std::unique_ptr<RequestParam>> arrived;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            // Swapped out so that curl and the callbacks run without the lock; a callback may
            // therefore call Start.
            arrived.swap(incoming_);
        }
        for (auto& param : arrived) {
            CURL* handle = param->Request->handle();
            curl_multi_add_handle(multi_, handle);
            running.emplace(handle, std::move(param));
        }

        int active = 0;
        curl_multi_perform(multi_, &active);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = running.find(message->easy_handle);
            if (it == running.end()) continue;
            std::unique_ptr<RequestParam> done = std::move(it->second);
            running.erase(it);
            curl_multi_remove_handle(multi_, message->easy_handle);
            Finish(*done, message->data.result);
        }
        // Wakes for socket activity, curl's own timers (the watchdog among them) or a new post.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Posts still under way end without a callback. Each handle must leave the multi handle before
    // the map destroys its request, which cleans the handle up.
    for (auto& [handle, param] : running) curl_multi_remove_handle(multi_, handle);
}

void HttpPostWorker::Finish(RequestParam& param, CURLcode code) {
    if (!param.Callback) return;
    try {
        if (code == CURLE_OK)
            param.Callback(true, param.Request->reply());
        else
            param.Callback(false, param.Request->ErrorMessage(code));
    } catch (const std::exception& e) {
        // Nobody above this thread could take the exception.
        engine::Log::Error(std::string("HTTP post callback failed: ") + e.what());
    }
}

} // namespace halvor
