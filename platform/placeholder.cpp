// Placeholder; the platform layer replaces it.
