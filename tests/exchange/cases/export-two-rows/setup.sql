INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ) VALUES (1, 'A-1', 'Box', 0)
INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ) VALUES (2, 'A-2', 'Pen', 0)
