-- Neovim's own client against `tolvane --lsp`: opens app.t00 of the current directory, waits
-- for the diagnostics, asks for completion, hover and formatting, and writes what it got into
-- results.txt, one line each. The program is the one named in $TOLVANE.
--   nvim --headless -u NONE -i NONE -n -c 'luafile neovim_lsp.lua'
local results = {}
local function say(text) table.insert(results, text) end

local severities = { 'error', 'warning', 'information', 'hint' }

-- The text of a hover's contents, of whichever form the server sends.
local function hover_text(contents)
  if type(contents) == 'string' then return contents end
  if contents.value then return contents.value end
  local parts = {}
  for _, part in ipairs(contents) do table.insert(parts, hover_text(part)) end
  return table.concat(parts, '\n')
end

local function run()
  vim.cmd('edit app.t00')
  local buffer = vim.api.nvim_get_current_buf()
  local config = { name = 'tolvane', cmd = { os.getenv('TOLVANE'), '--lsp' },
                   root_dir = vim.fn.getcwd() }
  local client
  if vim.lsp.start then
    client = vim.lsp.start(config)
  else
    -- Neovim before 0.8: the same client, started and attached in two steps.
    client = vim.lsp.start_client(config)
    vim.lsp.buf_attach_client(buffer, client)
  end
  local expected = tonumber(os.getenv('DIAGNOSTICS'))
  vim.wait(20000, function() return #vim.diagnostic.get(buffer) >= expected end, 20)
  vim.wait(300) -- any diagnostic beyond those expected
  local diagnostics = vim.diagnostic.get(buffer)
  table.sort(diagnostics, function(a, b)
    return a.lnum < b.lnum or (a.lnum == b.lnum and a.col < b.col)
  end)
  for _, d in ipairs(diagnostics) do
    say(string.format('app.t00:%d:%d: %s: %s', d.lnum + 1, d.col + 1,
                      severities[d.severity], d.message))
  end

  -- Completion at the end of a line "Screen_R".
  vim.api.nvim_buf_set_lines(buffer, -1, -1, false, { 'Screen_R' })
  local last = vim.api.nvim_buf_line_count(buffer) - 1
  local uri = vim.uri_from_bufnr(buffer)
  local answers = vim.lsp.buf_request_sync(buffer, 'textDocument/completion', {
    textDocument = { uri = uri }, position = { line = last, character = 8 } }, 10000)
  local offered = false
  for _, answer in pairs(answers or {}) do
    local items = answer.result and (answer.result.items or answer.result) or {}
    for _, item in ipairs(items) do
      if item.label == 'Screen_Rate' then offered = true end
    end
  end
  say('completion of Screen_R offers Screen_Rate: ' .. tostring(offered))

  -- Hover on the name of the first line, Screen_Rate.
  answers = vim.lsp.buf_request_sync(buffer, 'textDocument/hover', {
    textDocument = { uri = uri }, position = { line = 0, character = 3 } }, 10000)
  local hover = ''
  for _, answer in pairs(answers or {}) do
    if answer.result then hover = hover .. hover_text(answer.result.contents) end
  end
  say('hover on Screen_Rate gives its range: ' .. tostring(hover:find('1 to 100', 1, true) ~= nil))

  -- Formatting mends the names' spelling and the spacing, and leaves a comment alone.
  vim.api.nvim_buf_set_lines(buffer, 0, -1, false,
                             { 'screen_rate=45', '; a comment  =  kept', 'SCREEN_VOICE   =   On' })
  answers = vim.lsp.buf_request_sync(buffer, 'textDocument/formatting', {
    textDocument = { uri = uri }, options = { tabSize = 8, insertSpaces = true } }, 10000)
  for _, answer in pairs(answers or {}) do
    if answer.result then vim.lsp.util.apply_text_edits(answer.result, buffer, 'utf-16') end
  end
  for _, line in ipairs(vim.api.nvim_buf_get_lines(buffer, 0, -1, false)) do
    say('formatted: ' .. line)
  end
  vim.lsp.stop_client(client)
  vim.wait(5000, function() return vim.lsp.get_client_by_id(client) == nil end, 20)
end

local ok, fault = pcall(run)
if not ok then say('fault: ' .. tostring(fault)) end
vim.fn.writefile(results, 'results.txt')
vim.cmd('qa!')
