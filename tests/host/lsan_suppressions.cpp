// Fontconfig keeps its configuration caches for the life of the process; they are not leaks
// of ours. LeakSanitizer reads this hook when the tests run with sanitizers.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
