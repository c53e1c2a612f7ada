#ifndef STROVA_EXPORT_H
#define STROVA_EXPORT_H

// The library is built with hidden visibility; only what carries STROVA_API is
// visible to the game.
#if defined(_WIN32)
#if defined(STROVA_BUILDING)
#define STROVA_API __declspec(dllexport)
#else
#define STROVA_API __declspec(dllimport)
#endif
#else
#define STROVA_API __attribute__((visibility("default")))
#endif

#endif
