#pragma once

// The optional payload of an event sent to listeners.
class KelEvent {
};
