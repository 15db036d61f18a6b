// Temporary entry point until the engine's Application lands.
int main() { return 0; }
