// The sanitizers' defaults for every program of the sanitizer build: each report stops the
// program with a stack, and leaks are checked at exit. The sanitizers' runtimes call these.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRINDLEMOOR_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRINDLEMOOR_ASAN 1
#endif

#ifdef BRINDLEMOOR_ASAN

extern "C" {

const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0:strict_string_checks=1"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

const char* __lsan_default_suppressions() {
    return "";
}

}  // extern "C"

#endif
