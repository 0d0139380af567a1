// The sanitizers' defaults for every program of a sanitizer build: each report stops the program
// with its stack, and leaks are checked at exit. The sanitizers' runtimes call these at start.
#if defined(__SANITIZE_ADDRESS__)
#define BRINDLEMOOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRINDLEMOOR_ASAN 1
#endif
#endif

#ifdef BRINDLEMOOR_ASAN

extern "C" {

// Allocation stacks are unwound the slow way, ten frames deep: SDL is built without frame
// pointers, and the fast unwinder stops inside it before the caller that a suppression names.
const char* __asan_default_options() { return "detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=10"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// SDL_mixer 2.6 does not close the file it opened when Mix_LoadWAV is given a file that is no WAV
// (the broken-sound tests do that); the 72 bytes of the file handle are the only leak outside our
// code.
const char* __lsan_default_suppressions() { return "leak:Mix_LoadWAV\n"; }

}  // extern "C"

#endif
