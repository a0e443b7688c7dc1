// Entry point of the game; the headless runner and the window arrive with the host layer.
int main() { return 0; }
