#pragma once

// How strictly the phone keeps a notification's time; passed to the plugin as an integer.
enum class NotificationExecuteMode : int { Inexact = 0, Exact = 1, ExactAndAllowWhileIdle = 2 };
