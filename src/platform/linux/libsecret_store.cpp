/*
 * Keeps and finds FTP passwords in the desktop's Secret Service, keyed by server and user under
 * one schema. Each call builds a BoundedCall, which makes a private main context the thread
 * default and arms a timer on it that cancels the call's GCancellable. The call then iterates that
 * context until the async callback hands back a result, and the matching finish function reads it.
 * A timeout shows up as a failed call: lookup gives nothing and store gives false.
 */
#include "platform/linux/libsecret_store.h"

#include <libsecret/secret.h>

#include <cstdlib>

namespace arkelon {

namespace {

const SecretSchema* ftpSchema() {
    // Static so that the pointer stays valid for every call; both attributes are strings, and the
    // null-named entry ends the list.
    static const SecretSchema schema = {"org.arkelon.Ftp",
                                        SECRET_SCHEMA_NONE,
                                        {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// Runs one asynchronous libsecret call on a main context of its own and cancels it when the
// deadline passes; `finish` takes the result and reports whether it succeeded.
class BoundedCall {
public:
    explicit BoundedCall(std::chrono::milliseconds deadline)
        : context_(g_main_context_new()), cancellable_(g_cancellable_new()) {
        // Making the context the thread default sends libsecret's callbacks to it, where wait()
        // iterates; the destructor pops it again.
        g_main_context_push_thread_default(context_);
        timer_ = g_timeout_source_new(static_cast<guint>(deadline.count()));
        // The timer's callback receives the cancellable as its data.
        g_source_set_callback(timer_, cancel, cancellable_, nullptr);
        g_source_attach(timer_, context_);
    }
    ~BoundedCall() {
        // The timer is destroyed before the cancellable is dropped, so it can no longer fire on a
        // freed object; the context is popped before its last reference goes.
        g_source_destroy(timer_);
        g_source_unref(timer_);
        g_object_unref(cancellable_);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }
    BoundedCall(const BoundedCall&) = delete;
    BoundedCall& operator=(const BoundedCall&) = delete;

    GCancellable* cancellable() const { return cancellable_; }
    static void done(GObject*, GAsyncResult* result, gpointer self) {
        auto* call = static_cast<BoundedCall*>(self);
        // A reference is kept so the result outlives the callback; wait()'s caller drops it.
        call->result_ = G_ASYNC_RESULT(g_object_ref(result));
    }
    // Waits for the call's end (a cancelled call ends too); the caller unrefs the result.
    GAsyncResult* wait() {
        while (!result_) g_main_context_iteration(context_, TRUE);
        return result_;
    }

private:
    static gboolean cancel(gpointer cancellable) {
        g_cancellable_cancel(static_cast<GCancellable*>(cancellable));
        // Removing the source makes the timeout fire at most once.
        return G_SOURCE_REMOVE;
    }

    GMainContext* context_;
    GCancellable* cancellable_;
    GSource* timer_ = nullptr;
    GAsyncResult* result_ = nullptr;
};

}  // namespace

std::optional<std::string> LibsecretStore::lookup(const std::string& server, const std::string& user) {
    BoundedCall call(deadline_);
    secret_password_lookup(ftpSchema(), call.cancellable(), BoundedCall::done, &call, "server", server.c_str(), "user",
                           user.c_str(), nullptr);
    GAsyncResult* result = call.wait();
    GError* error = nullptr;
    // A null password covers not found, cancelled and failed alike; the error is only freed.
    gchar* password = secret_password_lookup_finish(result, &error);
    g_object_unref(result);
    if (error) g_error_free(error);
    if (!password) return std::nullopt;
    std::string found = password;
    secret_password_free(password);
    return found;
}

bool LibsecretStore::store(const std::string& server, const std::string& user, const std::string& password) {
    BoundedCall call(deadline_);
    // The label is the text the keyring shows for the item.
    const std::string label = "Arkelon FTP password for " + user + " at " + server;
    secret_password_store(ftpSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), call.cancellable(),
                          BoundedCall::done, &call, "server", server.c_str(), "user", user.c_str(), nullptr);
    GAsyncResult* result = call.wait();
    GError* error = nullptr;
    const bool stored = secret_password_store_finish(result, &error);
    g_object_unref(result);
    if (error) g_error_free(error);
    return stored;
}

std::unique_ptr<SecretStore> desktopSecretStore(std::chrono::milliseconds deadline) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // With no session bus address, or an empty one, no Secret Service can be reached.
    if (!bus || !*bus) return std::make_unique<NoSecretStore>();
    return std::make_unique<LibsecretStore>(deadline);
}

}  // namespace arkelon
