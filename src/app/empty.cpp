// Keeps the game library non-empty while its parts land.
