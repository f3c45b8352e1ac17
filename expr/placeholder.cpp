// Placeholder; the evaluator replaces it.
