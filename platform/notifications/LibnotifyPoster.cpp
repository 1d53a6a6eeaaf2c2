/*
 * Shows one desktop notification per `Post` call through libnotify. The library is started on the
 * first post and stopped in the destructor only if that start worked; a failed start is tried
 * again on the next post. Failures come back as text in `error`.
 */
#include "platform/notifications/LibnotifyPoster.h"

#include <libnotify/notify.h>

#include <memory>

namespace Platform {
namespace {

struct ObjectUnref {
  void operator()(NotifyNotification* n) const { g_object_unref(n); }
};

}  // namespace

LibnotifyPoster::~LibnotifyPoster() {
  if (initialised) notify_uninit();
}

bool LibnotifyPoster::Post(const LocalNotification& notification, std::string& error) {
  if (!initialised) initialised = notify_init("Glimb.IO");
  if (!initialised) {
    error = "libnotify could not start";
    return false;
  }
  std::unique_ptr<NotifyNotification, ObjectUnref> shown(
      notify_notification_new(notification.Title.c_str(), notification.Body.c_str(), notification.SmallIcon.c_str()));
  if (!shown) {
    error = "libnotify could not create the notification";
    return false;
  }
  notify_notification_set_hint(shown.get(), "x-glimbio-intent", g_variant_new_string(notification.IntentData.c_str()));
  // By default the entry may go once the user acts on it; this hint asks the desktop to keep it.
  if (!notification.AutoCancel) notify_notification_set_hint(shown.get(), "resident", g_variant_new_boolean(TRUE));
  GError* failure = nullptr;
  if (notify_notification_show(shown.get(), &failure)) return true;
  // libnotify may leave `failure` null, so the text has a fallback.
  error = failure ? failure->message : "unknown error";
  if (failure) g_error_free(failure);
  return false;
}

}  // namespace Platform
