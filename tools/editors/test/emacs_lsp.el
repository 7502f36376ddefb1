;;; emacs_lsp.el --- Eglot against `tolvane --lsp'  -*- lexical-binding: t -*-
;; Opens app.t00 of the current directory in a mode of its own, lets Eglot start the program
;; named in $TOLVANE as its server, waits for the diagnostics that Flymake shows and writes
;; them into results.txt as FILE:LINE:COLUMN: SEVERITY: MESSAGE.
;;   emacs --batch -l emacs_lsp.el
(require 'eglot)
(require 'flymake)

(define-derived-mode tolvane-mode prog-mode "Tolvane")
(add-to-list 'eglot-server-programs `(tolvane-mode . (,(getenv "TOLVANE") "--lsp")))
(setq eglot-sync-connect t)

(defun tolvane-test-results ()
  (let ((expected (string-to-number (getenv "DIAGNOSTICS")))
        (lines '()))
    (with-current-buffer (find-file-noselect "app.t00")
      (tolvane-mode)
      ;; What M-x eglot does; eglot-ensure would wait for a command loop that batch mode lacks.
      (apply #'eglot (eglot--guess-contact))
      (let ((deadline (+ (float-time) 20)))
        (while (and (< (float-time) deadline)
                    (< (length (flymake-diagnostics)) expected))
          (when (eglot-managed-p) (flymake-start))
          (accept-process-output nil 0.05)))
      (accept-process-output nil 0.3)
      (dolist (d (flymake-diagnostics))
        (save-excursion
          (goto-char (flymake-diagnostic-beg d))
          (push (list (line-number-at-pos) (1+ (- (point) (line-beginning-position)))
                      (if (eq (flymake-diagnostic-type d) 'eglot-error) "error"
                        (if (eq (flymake-diagnostic-type d) 'eglot-warning) "warning"
                          (format "%s" (flymake-diagnostic-type d))))
                      ;; The server's message; Flymake's text puts its source before it.
                      (or (plist-get (alist-get 'eglot-lsp-diag (flymake-diagnostic-data d))
                                     :message)
                          (flymake-diagnostic-text d)))
                lines)))
      (setq lines (sort lines (lambda (a b) (or (< (car a) (car b))
                                                (and (= (car a) (car b))
                                                     (< (cadr a) (cadr b)))))))
      (when (eglot-current-server) (eglot-shutdown (eglot-current-server))))
    (mapcar (lambda (l) (apply #'format "app.t00:%d:%d: %s: %s" l)) lines)))

(let ((results (condition-case fault (tolvane-test-results)
                 (error (list (format "fault: %S" fault))))))
  (with-temp-file "results.txt"
    (dolist (line results) (insert line "\n"))))
