/*
 * Holds the quit and back-key flags as plain globals that the front end, engine and game set and
 * read by polling.
 */
#include "platform/core/Application.h"

namespace nw {

namespace {
bool g_quitRequested = false;
bool g_canQuit = false;
bool g_backWaiting = false;
bool g_backThisFrame = false;
}  // namespace

void Application::RequestQuit() {
    g_quitRequested = true;
}

bool Application::IsQuitRequested() {
    return g_quitRequested;
}

void Application::SetCanQuit(bool canQuit) {
    g_canQuit = canQuit;
}

bool Application::CanQuit() {
    return g_canQuit;
}

void Application::PressBack() {
    g_backWaiting = true;
}

bool Application::IsBackPressed() {
    return g_backThisFrame;
}

void Application::BeginFrame() {
    // Presses made since the last BeginFrame merge into one, which lasts until the next BeginFrame
    // replaces it.
    g_backThisFrame = g_backWaiting;
    g_backWaiting = false;
}

void Application::Reset() {
    g_quitRequested = g_canQuit = g_backWaiting = g_backThisFrame = false;
}

}  // namespace nw
