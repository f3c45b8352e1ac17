// Placeholder; the derivative engine replaces it.
